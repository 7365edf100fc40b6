// Keeps the page's few files so that, once visited over http or https, it works with no
// network: each file comes from the network while there is one (so a new version arrives whole)
// and from the kept copy when there is none, or none within a few seconds.
"use strict";

const store = "halvane-site";
const files = ["index.html", "zhorword.css", "zhorword.js", "halvane-core.js", "manifest.webmanifest",
    "icon-192.png", "icon-128.png"];
const patienceMs = 3000;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(self.clients.claim());
});

// The kept file a request stands for: the page itself whatever its link asks, else the file.
function keptName(request) {
    if (request.mode === "navigate") {
        return "index.html";
    }
    const name = new URL(request.url).pathname.split("/").pop();
    return files.includes(name) ? name : null;
}

function withinPatience(promise) {
    return Promise.race([promise,
        new Promise((resolve, reject) => setTimeout(() => reject(new Error("no answer")), patienceMs))]);
}

async function answer(request, name) {
    const cache = await caches.open(store);
    try {
        const response = await withinPatience(fetch(request));
        if (response.ok) {
            await cache.put(name, response.clone());
        }
        return response;
    } catch (error) {
        const kept = await cache.match(name);
        if (kept) {
            return kept;
        }
        throw error;
    }
}

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    const name = keptName(request);
    if (name) {
        event.respondWith(answer(request, name));
    }
});
