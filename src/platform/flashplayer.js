// Runs in the player page before any of its own scripts: connects the Ruffle
// player to the FlashControl through QWebChannel (qwebchannel.js comes first).
(function () {
    "use strict";

    const maximumDepth = 64;
    const RealFunction = Function;
    const externalCall = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/;
    const waiting = [];
    let host = null;
    let player = null;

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

    function send(name, args) {
        const call = JSON.stringify([name, args.map(arg => tagged(arg, 0))]);
        if (host)
            host.deliver(call);
        else
            waiting.push(call);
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
        return function () { send(name, Array.from(arguments)); };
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

    function load(movie) {
        if (!movie.url) {
            if (player)
                player.remove();
            player = null;
            return;
        }
        if (!player) {
            player = window.RufflePlayer.newest().createPlayer();
            document.body.appendChild(player);
        }
        player.ruffle().load({
            url: movie.url,
            parameters: movie.parameters,
            backgroundColor: movie.backgroundColor || null,
            allowScriptAccess: true
        }).catch(() => {});
    }

    function call(name, args) {
        if (!player)
            return;
        try {
            player.ruffle().callExternalInterface(name, ...args.map(untagged));
        } catch (e) {
            // no movie, or the callback failed: the host expects no answer
        }
    }

    function connect() {
        new QWebChannel(qt.webChannelTransport, channel => {
            const bridge = channel.objects.flashBridge;
            bridge.loadRequested.connect(text => load(JSON.parse(text)));
            bridge.callRequested.connect(text => {
                const [name, args] = JSON.parse(text);
                call(name, args);
            });
            host = bridge;
            for (const early of waiting.splice(0))
                host.deliver(early);
            host.ready();
        });
    }

    document.addEventListener("DOMContentLoaded", () => {
        const start = JSON.parse(document.querySelector("meta[name=flash-start]").content);
        if (start.movie)
            load(start.movie);
        if (start.channelDelay > 0)
            setTimeout(connect, start.channelDelay);
        else
            connect();
    });
})();
