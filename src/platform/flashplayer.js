// Runs in the player page before any of its own scripts: connects the Ruffle
// player to the FlashControl through QWebChannel (qwebchannel.js comes first).
(function () {
    "use strict";

    const maximumDepth = 64;
    // Calls handed to the host and not answered yet, and calls held back
    // beyond those: a movie calling faster than the host answers loses its
    // oldest held calls instead of growing the program without end.
    const maximumAwaiting = 64;
    const maximumHeld = 1024;
    const RealFunction = Function;
    const realOpen = window.open;
    const externalCall = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/;
    const held = [];
    let awaiting = 0;
    let overflowed = false;
    let overflowReported = false;
    let host = null;
    let answers = {};
    // The player of the current movie (calls go to it), and the player of the
    // one before, whose last frame stays on top until the current movie has
    // shown its first.
    let player = null;
    let playerShown = false;
    let cover = null;

    function tagged(value, depth) {
        if (value === null)
            return ["null"];
        switch (typeof value) {
        case "string": return ["string", value];
        case "number": return ["number", String(value)];
        case "boolean": return [value ? "true" : "false"];
        case "object": break;
        default: return ["undefined"];
        }
        if (depth >= maximumDepth)
            return ["undefined"];
        if (Array.isArray(value)) {
            const items = [];
            for (let i = 0; i < value.length; ++i)
                items.push([String(i), tagged(value[i], depth + 1)]);
            return ["array", items];
        }
        return ["object", Object.keys(value).map(key => [key, tagged(value[key], depth + 1)])];
    }

    function untagged(value) {
        switch (value[0]) {
        case "string": return String(value[1]);
        case "number": return Number(value[1]);
        case "true": return true;
        case "false": return false;
        case "null": return null;
        case "array":
        case "object": {
            const result = value[0] === "array" ? [] : {};
            for (const [id, item] of value[1]) {
                try {
                    Object.defineProperty(result, id, { value: untagged(item), writable: true,
                                                        enumerable: true, configurable: true });
                } catch (e) {
                    // an id such as "length" that an array cannot take
                }
            }
            return result;
        }
        default: return undefined;
        }
    }

    function reportOverflow() {
        if (host && overflowed && !overflowReported) {
            overflowReported = true;
            host.overflowed();
        }
    }

    function pump() {
        while (host && awaiting < maximumAwaiting && held.length > 0) {
            ++awaiting;
            host.deliver(held.shift(), () => {
                --awaiting;
                pump();
            });
        }
    }

    function send(message) {
        if (held.length >= maximumHeld) {
            held.shift();
            overflowed = true;
            reportOverflow();
        }
        held.push(JSON.stringify(message));
        pump();
    }

    function callMovie(name, args) {
        if (!player)
            return;
        try {
            player.ruffle().callExternalInterface(name, ...args.map(untagged));
        } catch (e) {
            // no movie, or the callback failed: the host expects no answer
        }
    }

    // The host's answer to some requests is known before they are made: the
    // movie gets it inside its own call, as it did from the ActiveX control.
    // Returns the name of the callback answered with, or "".
    function answerAtOnce(args) {
        const text = args[0];
        if (typeof text !== "string")
            return "";
        const actions = Object.keys(answers).filter(action => text.includes(action));
        if (actions.length === 0)
            return "";
        const parsed = new DOMParser().parseFromString(text, "application/xml");
        const root = parsed.documentElement;
        if (parsed.querySelector("parsererror"))
            return "";
        for (const action of actions) {
            const answer = answers[action];
            if (root.tagName === answer.element && root.getAttribute("action") === action) {
                callMovie(answer.name, answer.arguments);
                return answer.name;
            }
        }
        return "";
    }

    // Ruffle runs ExternalInterface.call(name, ...) as
    // new Function("return (" + name + ")(...arguments);")(...). Exactly that
    // text is answered with a forwarder, so the name reaches the host as data
    // and is never run as script; any other use goes to the real Function.
    function intercepted(args) {
        if (args.length !== 1 || typeof args[0] !== "string")
            return null;
        const match = externalCall.exec(args[0]);
        if (!match)
            return null;
        const name = match[1];
        return function () {
            const values = Array.from(arguments);
            const answeredWith = answerAtOnce(values);
            const message = [name, values.map(value => tagged(value, 0))];
            if (answeredWith)
                message.push(answeredWith);
            send(message);
        };
    }
    const hook = new Proxy(RealFunction, {
        construct(target, args, newTarget) {
            return intercepted(args) || Reflect.construct(target, args, newTarget);
        },
        apply(target, self, args) {
            return intercepted(args) || Reflect.apply(target, self, args);
        }
    });
    window.Function = hook;
    RealFunction.prototype.constructor = hook;

    // Ruffle opens a movie's getURL("javascript:...") with window.open in this
    // page: such a URL is dropped here, whatever the page's policy would allow.
    window.open = function (url, ...rest) {
        try {
            if (new URL(String(url), document.baseURI).protocol === "javascript:")
                return null;
        } catch (e) {
            // not a URL: the real window.open refuses it itself
        }
        return realOpen.call(window, url, ...rest);
    };

    window.RufflePlayer = {
        config: {
            polyfills: false,
            autoplay: "on",
            unmuteOverlay: "hidden",
            splashScreen: false,
            openUrlMode: "deny",
            warnOnUnsupportedContent: false,
            logLevel: "error"
        }
    };

    function dropCover() {
        if (cover)
            cover.remove();
        cover = null;
    }

    // Waits the given number of animation frames.
    function afterFrames(count, then) {
        requestAnimationFrame(() => (count > 1 ? afterFrames(count - 1, then) : then()));
    }

    // The host shows what lies below the page until it hears of the first
    // frame; the view it shows the page in may lag a few frames behind.
    function firstFrameShown() {
        playerShown = true;
        player.style.opacity = "";
        dropCover();
        const shown = player;
        afterFrames(6, () => {
            if (host && shown === player)
                host.shown();
        });
    }

    // The current movie has its first frame when its player first draws
    // after the movie is loaded (it draws only after running a frame); the
    // frame is on the page's screen once the next animation frame has gone.
    // Drawing is noticed in the canvas contexts the player draws with,
    // whichever of them it chose.
    let awaitingFirstDrawing = null;
    function noteDrawing(canvas) {
        if (!awaitingFirstDrawing || !canvas || !canvas.getRootNode)
            return;
        const drawing = canvas.getRootNode().host;
        if (drawing !== awaitingFirstDrawing)
            return;
        awaitingFirstDrawing = null;
        afterFrames(2, () => {
            if (drawing === player)
                firstFrameShown();
        });
    }
    function watchDrawing(prototype, methods) {
        if (!prototype)
            return;
        for (const method of methods) {
            const real = prototype[method];
            if (typeof real !== "function")
                continue;
            prototype[method] = function (...args) {
                noteDrawing(this.canvas);
                return real.apply(this, args);
            };
        }
    }
    watchDrawing(window.CanvasRenderingContext2D && CanvasRenderingContext2D.prototype,
                 ["fillRect", "clearRect", "fill", "stroke", "drawImage", "putImageData"]);
    for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
        watchDrawing(context && context.prototype,
                     ["clear", "drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced",
                      "drawRangeElements"]);
    }

    // A movie the player cannot play leaves the control empty, not the
    // player's own error screen.
    function failed(created) {
        if (created !== player)
            return;
        created.remove();
        player = null;
        dropCover();
        if (host)
            host.failed();
    }

    function newPlayer() {
        const created = window.RufflePlayer.newest().createPlayer();
        // Unseen until its first frame: before, it shows a white stage.
        created.style.opacity = "0";
        document.body.insertBefore(created, document.body.firstChild);
        created.addEventListener("loadeddata", () => {
            if (created === player)
                awaitingFirstDrawing = created;
        });
        new MutationObserver(() => {
            if (created.shadowRoot.getElementById("panic"))
                failed(created);
        }).observe(created.shadowRoot, { childList: true, subtree: true });
        return created;
    }

    // Paused, a player calls nobody and plays no sound; it keeps its last
    // frame, without the play button it would show.
    function pause(paused) {
        paused.ruffle().suspend();
        const playButton = paused.shadowRoot.getElementById("play-button");
        if (playButton)
            playButton.style.display = "none";
        paused.style.pointerEvents = "none";
    }

    function load(movie) {
        if (player && playerShown) {
            dropCover();
            cover = player;
            pause(cover);
        } else if (player) {
            player.remove();
        }
        player = null;
        playerShown = false;
        awaitingFirstDrawing = null;
        if (!movie.url) {
            dropCover();
            return;
        }
        const created = newPlayer();
        player = created;
        created.ruffle().load({
            url: movie.url,
            base: movie.base,
            parameters: movie.parameters,
            backgroundColor: movie.backgroundColor || null,
            allowScriptAccess: true
        }).catch(() => failed(created));
    }

    function connect() {
        new QWebChannel(qt.webChannelTransport, channel => {
            const bridge = channel.objects.flashBridge;
            bridge.loadRequested.connect(text => load(JSON.parse(text)));
            bridge.callRequested.connect(text => {
                const [name, args] = JSON.parse(text);
                callMovie(name, args);
            });
            bridge.answersChanged.connect(text => {
                answers = JSON.parse(text);
            });
            bridge.suspendRequested.connect(() => {
                if (player)
                    pause(player);
            });
            host = bridge;
            pump();
            reportOverflow();
            if (playerShown)
                host.shown();
            host.ready();
        });
    }

    document.addEventListener("DOMContentLoaded", () => {
        const start = JSON.parse(document.querySelector("meta[name=flash-start]").content);
        answers = start.answers || {};
        if (start.movie)
            load(start.movie);
        if (start.channelDelay > 0)
            setTimeout(connect, start.channelDelay);
        else
            connect();
    });
})();
