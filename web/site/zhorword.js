// The page's behaviour: the buttons call the word core (halvane-core.js, the same C++ as the
// desktop program), and the list element follows the core's list row by row.
"use strict";

(function () {
    const byId = (id) => document.getElementById(id);
    const list = byId("word-list");
    const count = byId("word-count");
    const emptyNote = byId("empty-note");
    const status = byId("status");
    const problem = byId("problem");
    const saveButton = byId("save");
    const clearButton = byId("clear");
    const copyButton = byId("copy");
    const copyAllButton = byId("copy-all");
    const makeButtons = Array.from(document.querySelectorAll("button[data-style]"));
    // No link value the core takes is longer than 20 characters; a longer one is passed cut,
    // which is still enough for the core to quote and refuse it.
    const longestLinkValue = 256;

    let core = null;
    // The list's items in list order, as the core holds the words: a row is an index here, so
    // no change or key ever walks the document's children.
    let rows = [];
    let proposedName = "zhorword"; // as the window: the last make button pressed decides
    let current = null; // the list item that Copy copies and the keyboard moves from
    let tabStop = null; // the one list item that Tab reaches: the current one, else the first
    let filling = false; // while a link's words come in, the list is the link's alone

    function say(text) {
        status.textContent = text;
    }

    function report(text) {
        problem.textContent = text;
    }

    function wordItem(word) {
        const item = document.createElement("div");
        item.className = "word";
        item.setAttribute("role", "listitem");
        item.textContent = word;
        return item;
    }

    // The items sit in chunks of about chunkRows that the browser lays out and paints only
    // when in view (content-visibility), so a change or a key costs the same at 100 words as at
    // 100,000; every word stays in the document for find-in-page and screen readers. A chunk
    // in view is laid out whole, so a small one keeps the first drawing of a big list short,
    // while each frame checks every chunk for whether it came into view.
    const chunkRows = 128;
    // The longest a shared link's fill works between two chances for the page to draw and
    // answer input: a phone's processor is several times slower than the one measured, and
    // other programs may hold this one back.
    const sliceMs = 3;

    function newChunk() {
        const chunk = document.createElement("div");
        chunk.className = "chunk";
        chunk.setAttribute("role", "none");
        return chunk;
    }

    function sizeChunk(chunk) {
        // The estimated height of a chunk not yet drawn, so that the scroll bar is right.
        chunk.style.setProperty("--rows", chunk.childElementCount);
    }

    // Splits a chunk grown to twice its size, so that none grows without end.
    function splitChunk(chunk) {
        if (chunk.childElementCount > 2 * chunkRows) {
            const tail = newChunk();
            tail.append(...Array.prototype.slice.call(chunk.children, chunkRows));
            chunk.after(tail);
            sizeChunk(tail);
        }
        sizeChunk(chunk);
    }

    // A word as markup: the core's words hold only letters and hyphens, and the escape keeps
    // it so whatever comes.
    function itemMarkup(word) {
        const text = word.replace(/[&<>]/g, (c) => `&#${c.charCodeAt(0)};`);
        return `<div class="word" role="listitem">${text}</div>`;
    }

    // Appends words at the end of the list, filling the last chunk, then new ones; parsing
    // markup a chunk at a time is the browser's fastest way to make many items. Returns the items.
    function appendWords(words) {
        const items = [];
        const added = document.createDocumentFragment();
        let chunk = list.lastElementChild;
        for (let at = 0; at < words.length;) {
            if (!chunk || chunk.childElementCount >= chunkRows) {
                chunk = newChunk();
                added.append(chunk);
            }
            const had = chunk.childElementCount;
            const take = Math.min(words.length - at, chunkRows - had);
            chunk.insertAdjacentHTML("beforeend", words.slice(at, at + take).map(itemMarkup).join(""));
            items.push(...Array.prototype.slice.call(chunk.children, had));
            sizeChunk(chunk);
            at += take;
        }
        list.append(added);
        return items;
    }

    // Lets the browser draw and handle input, then goes on at once (a chain of zero timeouts
    // would be held back 4 ms each).
    const nextTask = () => {
        if (window.scheduler && window.scheduler.yield) {
            return window.scheduler.yield();
        }
        return new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(null);
        });
    };
    const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

    // Merges the core's "ROW<TAB>WORD\n" lines (ascending final rows) into the list in one pass:
    // each run of new words goes in at once before the old item that follows it, or at the end.
    // Returns how many words came.
    function insertRows(changes) {
        const lines = changes.split("\n");
        lines.pop(); // after the last line end
        const merged = new Array(rows.length + lines.length);
        const grown = new Set();
        let next = 0; // in merged
        let old = 0; // in rows
        let run = []; // words that go in together, from merged[runStart]
        let runStart = 0;
        const placeRun = () => {
            let items;
            if (old < rows.length) {
                items = run.map(wordItem);
                rows[old].before(...items);
                grown.add(rows[old].parentNode);
            } else {
                items = appendWords(run);
            }
            items.forEach((item, i) => {
                merged[runStart + i] = item;
            });
            run = [];
        };
        for (const line of lines) {
            const tab = line.indexOf("\t");
            const row = Number(line.slice(0, tab));
            if (row > next && run.length > 0) {
                placeRun();
            }
            while (next < row && old < rows.length) {
                merged[next++] = rows[old++];
            }
            if (run.length === 0) {
                runStart = next;
            }
            run.push(line.slice(tab + 1));
            ++next;
        }
        if (run.length > 0) {
            placeRun();
        }
        while (old < rows.length) {
            merged[next++] = rows[old++];
        }
        rows = merged;
        grown.forEach(splitChunk);
        return lines.length;
    }

    function showCount(words) {
        const counted = `(${words})`;
        if (count.textContent !== counted) {
            count.textContent = counted;
        }
    }

    function refresh() {
        const focused = document.activeElement;
        const words = rows.length;
        showCount(words);
        emptyNote.hidden = words > 0;
        // An empty list says nothing the note does not; a screen reader skips it until it holds words.
        if (words > 0) {
            list.removeAttribute("aria-hidden");
        } else {
            list.setAttribute("aria-hidden", "true");
        }
        // Save, Clear and Copy All wait for a link's last word, as the make buttons do.
        saveButton.disabled = words === 0 || filling;
        clearButton.disabled = words === 0 || filling;
        copyAllButton.disabled = words === 0 || filling;
        copyButton.disabled = current === null;
        moveTabStop(current || rows[0] || null);
        if (focused instanceof HTMLButtonElement && focused.disabled) {
            // A button that turned itself off (Clear List) must not drop the keyboard on the page.
            makeButtons[0].focus();
        }
    }

    function moveTabStop(item) {
        if (tabStop !== item) {
            if (tabStop) {
                tabStop.removeAttribute("tabindex");
            }
            if (item) {
                item.tabIndex = 0;
            }
            tabStop = item;
        }
    }

    // The row of an item of the list, found by bisection in the list's order: byte by byte
    // with ASCII letters folded to lower case, as the core sorts.
    function rowOf(item) {
        const key = item.textContent.toLowerCase();
        let low = 0;
        let high = rows.length;
        while (low < high) {
            const middle = (low + high) >>> 1;
            if (rows[middle].textContent.toLowerCase() < key) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return rows[low] === item ? low : -1;
    }

    function select(item, focus) {
        if (current) {
            current.removeAttribute("aria-current");
        }
        current = item;
        if (item) {
            item.setAttribute("aria-current", "true");
        }
        refresh();
        if (item && focus) {
            item.focus();
        }
    }

    function coreError() {
        return core.UTF8ToString(core.ccall("halvane_error", "number", [], []));
    }

    function call(name, types, args) {
        const result = core.ccall(name, "number", types, args);
        if (result === 0) {
            throw new Error(coreError());
        }
        return core.UTF8ToString(result);
    }

    // A number with a comma between thousands, as "87,467": the browser's own formatting loads
    // its locale data on first use, which holds a phone for tens of milliseconds.
    function grouped(number) {
        return String(number).replace(/\B(?=(\d{3})+$)/g, ",");
    }

    function plural(number, one, many) {
        return `${grouped(number)} ${number === 1 ? one : many}`;
    }

    function makeWords(button) {
        report("");
        const style = button.dataset.style;
        try {
            proposedName = call("halvane_file_name", ["string"], [style]);
            const added = insertRows(call("halvane_press", ["string"], [style]));
            const total = grouped(rows.length);
            say(added === 0 ? `No new words; ${total} in the list.`
                : `${plural(added, "new word", "new words")}, ${total} in the list.`);
        } catch (error) {
            report(error.message);
        }
        refresh();
    }

    function clearList() {
        core.ccall("halvane_clear", null, [], []);
        current = null;
        tabStop = null;
        rows = [];
        list.replaceChildren();
        say("The list is empty.");
        refresh();
    }

    function saveList() {
        if (rows.length === 0) {
            return;
        }
        report("");
        try {
            const bytes = call("halvane_saved", [], []);
            const link = document.createElement("a");
            link.href = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
            link.download = `${proposedName}.txt`;
            document.body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
            say(`Saved ${link.download}.`);
        } catch (error) {
            report(error.message);
        }
    }

    async function copyText(text, what) {
        try {
            await navigator.clipboard.writeText(text);
        } catch {
            // Without the clipboard interface (an older browser), the selection route.
            const area = document.createElement("textarea");
            area.value = text;
            area.setAttribute("aria-hidden", "true");
            document.body.append(area);
            area.select();
            document.execCommand("copy");
            area.remove();
        }
        say(`Copied ${what}.`);
    }

    function copyCurrent() {
        if (current) {
            copyText(current.textContent, current.textContent);
        }
    }

    // One word a line with LF ends, as the window's Copy All: text pasted anywhere, where a
    // saved file has CR LF for the programs that read it.
    function copyAll() {
        if (rows.length > 0) {
            copyText(rows.map((item) => `${item.textContent}\n`).join(""), plural(rows.length, "word", "words"));
        }
    }

    function onListKey(event) {
        const at = current ? rowOf(current) : -1;
        const rowHeight = rows.length > 0 ? rows[0].offsetHeight || 1 : 1;
        const page = Math.max(1, Math.floor(list.clientHeight / rowHeight) - 1);
        const moves = {
            ArrowDown: at + 1,
            ArrowUp: at - 1,
            PageDown: at + page,
            PageUp: at - page,
            Home: 0,
            End: rows.length - 1,
        };
        if (event.key in moves && rows.length > 0) {
            event.preventDefault();
            select(rows[Math.min(rows.length - 1, Math.max(0, moves[event.key]))], true);
        } else if ((event.ctrlKey || event.metaKey) && event.key === "c" && !window.getSelection().toString()) {
            event.preventDefault();
            copyCurrent();
        }
    }

    // Makes a started fill's words in slices of a few milliseconds each, on any phone: the
    // first slices are small, while the browser still compiles the core's code, and each next
    // one is sized by how long the last took. Returns 0 when all are made, -1 on failure.
    async function makeInSlices() {
        let attempts = 64;
        for (;;) {
            const began = performance.now();
            const left = core.ccall("halvane_fill_step", "number", ["number"], [attempts]);
            if (left <= 0) {
                return left;
            }
            const took = performance.now() - began;
            if (took < sliceMs / 2) {
                attempts *= 2;
            } else if (took > sliceMs) {
                attempts = Math.max(64, attempts >> 1);
            }
            await nextTask();
        }
    }

    // A shared link: ?style=canon|extended|lumai&count=N&seed=S fills the list as the command
    // "halvane-words STYLE --list -n N -s S" prints it.
    async function fillFromLink() {
        const query = new URLSearchParams(window.location.search);
        if (!query.has("style")) {
            return;
        }
        const types = [];
        const values = [];
        for (const name of ["style", "count", "seed"]) {
            const value = (query.get(name) || "").slice(0, longestLinkValue);
            types.push("string", "number");
            values.push(value, core.lengthBytesUTF8(value));
        }
        say("Making the link's words…");
        filling = true;
        try {
            await fillInSlices(types, values);
        } finally {
            filling = false;
        }
    }

    async function fillInSlices(types, values) {
        await afterPaint(); // the page first, then the link's words
        try {
            call("halvane_fill_start", types, values);
        } catch (error) {
            say("");
            report(`This link cannot fill the list: ${error.message}.`);
            return;
        }
        await nextTask();
        // The core makes the words a slice at a time and the list takes them a chunk at a time,
        // as many chunks as fit in a slice, the page drawing and answering input between
        // slices, so that no task holds it long.
        const left = await makeInSlices();
        if (left < 0) {
            say("");
            report(`The link's words could not be made: ${coreError()}.`);
            return;
        }
        for (let more = true; more;) {
            const began = performance.now();
            do {
                const words = call("halvane_rows", ["number", "number"], [rows.length, chunkRows]).split("\n");
                words.pop(); // after the last line end
                more = words.length > 0;
                rows.push(...appendWords(words));
            } while (more && performance.now() - began < sliceMs);
            showCount(rows.length);
            await nextTask();
        }
        proposedName = call("halvane_file_name", ["string"], [values[0]]);
        say(`${plural(rows.length, "word", "words")} from the link.`);
    }

    // Served over http or https, the page can be put on a phone's home screen (its manifest)
    // and a service worker keeps its few files for use without a network. From a folder there is
    // nothing to keep, and a browser refuses to read a manifest there.
    function offerInstalling() {
        if (!window.location.protocol.startsWith("http")) {
            return;
        }
        const manifest = document.createElement("link");
        manifest.rel = "manifest";
        manifest.href = "manifest.webmanifest";
        document.head.append(manifest);
        if ("serviceWorker" in navigator) {
            navigator.serviceWorker.register("service-worker.js").catch(() => {});
        }
    }

    function wire() {
        for (const button of makeButtons) {
            button.addEventListener("click", () => makeWords(button));
        }
        clearButton.addEventListener("click", clearList);
        saveButton.addEventListener("click", saveList);
        copyButton.addEventListener("click", copyCurrent);
        copyAllButton.addEventListener("click", copyAll);
        list.addEventListener("click", (event) => {
            const item = event.target.closest(".word");
            if (item) {
                select(item, true);
            }
        });
        list.addEventListener("keydown", onListKey);
        list.addEventListener("focusin", (event) => {
            if (current === null && event.target.classList.contains("word")) {
                select(event.target, false);
            }
        });
        const aboutBox = byId("about-box");
        byId("about").addEventListener("click", () => aboutBox.showModal());
    }

    refresh();
    for (const button of makeButtons) {
        button.disabled = true; // until the core has loaded
    }
    // The page is drawn before the core starts (reading the WebAssembly out of its script), and
    // the offer to install waits for the page to be ready, so that no task holds it long.
    afterPaint().then(() => createHalvaneCore()).then(async (loaded) => {
        core = loaded;
        wire();
        await fillFromLink();
        for (const button of makeButtons) {
            button.disabled = false;
        }
        refresh();
        document.body.dataset.ready = "true";
        offerInstalling();
    }, (error) => report(`The word maker could not start: ${error}`));
})();
