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
    const fileNameOfStyle = { canon: "zhorword", extended: "zhorword", lumai: "lumaiwrd" };

    let core = null;
    let proposedName = "zhorword"; // as the window: the last make button pressed decides
    let current = null; // the list item that Copy copies and the keyboard moves from
    let tabStop = null; // the one list item that Tab reaches: the current one, else the first

    function say(text) {
        status.textContent = text;
    }

    function report(text) {
        problem.textContent = text;
    }

    // Applies the core's "ROW<TAB>WORD\n" lines in order, as the core inserted them.
    function insertRows(changes) {
        let added = 0;
        for (const line of changes.split("\n")) {
            if (line === "") {
                continue;
            }
            const tab = line.indexOf("\t");
            const row = Number(line.slice(0, tab));
            const item = document.createElement("li");
            item.className = "word";
            item.tabIndex = -1;
            item.textContent = line.slice(tab + 1);
            list.insertBefore(item, list.children[row] || null);
            ++added;
        }
        return added;
    }

    function refresh() {
        const words = list.children.length;
        count.textContent = `(${words})`;
        emptyNote.hidden = words > 0;
        saveButton.disabled = words === 0;
        clearButton.disabled = words === 0;
        copyAllButton.disabled = words === 0;
        copyButton.disabled = current === null;
        moveTabStop(current || list.firstElementChild);
    }

    function moveTabStop(item) {
        if (tabStop !== item) {
            if (tabStop) {
                tabStop.tabIndex = -1;
            }
            if (item) {
                item.tabIndex = 0;
            }
            tabStop = item;
        }
    }

    function select(item, focus) {
        if (current) {
            current.removeAttribute("aria-current");
        }
        current = item;
        if (item) {
            item.setAttribute("aria-current", "true");
            if (focus) {
                item.focus();
            }
        }
        refresh();
    }

    function call(name, types, args) {
        const result = core.ccall(name, "number", types, args);
        if (result === 0) {
            throw new Error(core.UTF8ToString(core.ccall("halvane_error", "number", [], [])));
        }
        return core.UTF8ToString(result);
    }

    function makeWords(button) {
        report("");
        proposedName = button.dataset.file;
        try {
            const added = insertRows(call("halvane_press", ["number"], [Number(button.dataset.style)]));
            say(`${added} new ${added === 1 ? "word" : "words"}.`);
        } catch (error) {
            report(error.message);
        }
        refresh();
    }

    function clearList() {
        core.ccall("halvane_clear", null, [], []);
        current = null;
        tabStop = null;
        list.replaceChildren();
        say("The list is empty.");
        refresh();
    }

    function saveList() {
        if (list.children.length === 0) {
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

    function copyAll() {
        const words = Array.from(list.children, (item) => `${item.textContent}\n`).join("");
        if (words) {
            copyText(words, `${list.children.length} words`);
        }
    }

    function onListKey(event) {
        const items = list.children;
        const at = current ? Array.prototype.indexOf.call(items, current) : -1;
        const page = Math.max(1, Math.floor(list.clientHeight / (items[0] ? items[0].offsetHeight : 20)) - 1);
        const moves = {
            ArrowDown: at + 1,
            ArrowUp: at - 1,
            PageDown: at + page,
            PageUp: at - page,
            Home: 0,
            End: items.length - 1,
        };
        if (event.key in moves && items.length > 0) {
            event.preventDefault();
            select(items[Math.min(items.length - 1, Math.max(0, moves[event.key]))], true);
        } else if ((event.ctrlKey || event.metaKey) && event.key === "c" && !window.getSelection().toString()) {
            event.preventDefault();
            copyCurrent();
        }
    }

    // A shared link: ?style=canon|extended|lumai&count=N&seed=S fills the list as the command
    // "halvane-words STYLE --list -n N -s S" prints it.
    function fillFromLink() {
        const query = new URLSearchParams(window.location.search);
        const style = query.get("style");
        if (style === null) {
            return;
        }
        try {
            const changes = call("halvane_fill", ["string", "string", "string"],
                [style, query.get("count") || "", query.get("seed") || ""]);
            insertRows(changes);
            proposedName = fileNameOfStyle[style] || proposedName;
            say(`${list.children.length} words from the link.`);
        } catch (error) {
            report(`This link asks for words the program cannot make: ${error.message}.`);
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
    createHalvaneCore().then((loaded) => {
        core = loaded;
        wire();
        fillFromLink();
        for (const button of makeButtons) {
            button.disabled = false;
        }
        refresh();
        document.body.dataset.ready = "true";
    }, (error) => report(`The word maker could not start: ${error}`));
})();
