// The WebAssembly travels inside this script as a data: address, so that the page also works
// opened from a folder. The loader would fetch that address, which a host's
// Content-Security-Policy refuses (connect-src) with an error in the console before the loader
// falls back; decoding it here needs no fetch. Other addresses go to the browser's fetch.
// The browser's own decoder where there is one: a loop over 70,000 bytes would hold the page
// for tens of milliseconds on a phone.
var fetch = function (address, settings) {
    if (String(address).startsWith("data:")) {
        const base64 = address.slice(address.indexOf(",") + 1);
        let bytes;
        if (Uint8Array.fromBase64) {
            bytes = Uint8Array.fromBase64(base64);
        } else {
            const text = atob(base64);
            bytes = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i) {
                bytes[i] = text.charCodeAt(i);
            }
        }
        return Promise.resolve(new Response(bytes, { headers: { "Content-Type": "application/wasm" } }));
    }
    return globalThis.fetch(address, settings);
};
