// Events a browser check sends to the page, each just before a given frame (Module.sudsBeforeFrame).
// The scenario is the page address's #fragment; run.py reads what the frames received off the page.
(function () {
  "use strict";
  var canvas = function () { return document.getElementById("canvas"); };

  // Touches are [identifier, x, y] in CSS pixels from the canvas's top-left corner.
  function touchEvent(type, changed, down) {
    var c = canvas(), r = c.getBoundingClientRect();
    var make = function (t) {
      return new Touch({identifier: t[0], target: c, clientX: r.left + t[1], clientY: r.top + t[2]});
    };
    var touches = down.map(make);
    c.dispatchEvent(new TouchEvent(type, {
      touches: touches, targetTouches: touches, changedTouches: changed.map(make),
      bubbles: true, cancelable: true
    }));
  }
  function mouse(type, target, x, y) {
    target.dispatchEvent(new MouseEvent(type, {clientX: x, clientY: y, button: 0, bubbles: true}));
  }
  function key(name) {
    window.dispatchEvent(new KeyboardEvent("keydown", {key: name, bubbles: true}));
  }
  function visibility(hidden) {
    Object.defineProperty(document, "hidden", {configurable: true, get: function () { return hidden; }});
    Object.defineProperty(document, "visibilityState",
                          {configurable: true, get: function () { return hidden ? "hidden" : "visible"; }});
    document.dispatchEvent(new Event("visibilitychange"));
  }
  function resizeCanvas(w, h) {
    canvas().style.width = w + "px";
    canvas().style.height = h + "px";
    window.dispatchEvent(new Event("resize"));
  }
  function left() { return canvas().getBoundingClientRect().left; }

  var scenarios = {
    // Touch (the first finger is the pointer), keys, pauses and a resize, frame by frame.
    input: {
      5: function () { touchEvent("touchstart", [[7, 270, 300]], [[7, 270, 300]]); },
      6: function () { touchEvent("touchstart", [[9, 100, 100]], [[7, 270, 300], [9, 100, 100]]); },
      7: function () {
        touchEvent("touchmove", [[7, 300, 250], [9, 120, 120]], [[7, 300, 250], [9, 120, 120]]);
      },
      8: function () { touchEvent("touchend", [[9, 120, 120]], [[7, 300, 250]]); },
      9: function () { touchEvent("touchend", [[7, 310, 240]], []); },
      12: function () { key("a"); key("\u00e9"); key("Backspace"); key("Enter"); key("Shift"); },
      14: function () { window.dispatchEvent(new FocusEvent("blur")); },
      16: function () { window.dispatchEvent(new FocusEvent("focus")); },
      18: function () { visibility(true); },
      20: function () { visibility(false); },
      // Focus moving inside the page is no pause.
      22: function () { canvas().focus(); canvas().blur(); },
      24: function () { resizeCanvas(450, 800); },
      // The page's width is 540: the narrower canvas sits 45 pixels in.
      26: function () { mouse("mousedown", canvas(), left() + 200, 300); },
      27: function () { mouse("mousemove", window, left() + 500, 300); },
      28: function () { mouse("mouseup", window, left() + 210, 310); }
    },
    // The WebGL context lost and given back: the renderer starts over and draws the game again.
    // The browser tells of the loss a moment later; the context comes back only after that.
    lost: {
      5: function () {
        var lose = canvas().getContext("webgl2").getExtension("WEBGL_lose_context");
        canvas().addEventListener("webglcontextlost", function () {
          setTimeout(function () { lose.restoreContext(); }, 0);
        });
        lose.loseContext();
      }
    },
    // Device pixels are CSS pixels times the device pixel ratio.
    dpr: {
      1: function () { resizeCanvas(200, 300); },
      3: function () { touchEvent("touchstart", [[1, 100, 50]], [[1, 100, 50]]); },
      4: function () { touchEvent("touchend", [[1, 100, 50]], []); }
    }
  };
  var steps = scenarios[location.hash.slice(1)] || {};
  window.Module = window.Module || {};
  Module.sudsBeforeFrame = function (frame) {
    if (steps[frame]) steps[frame]();
  };
  // The summary's last line is the digest: then the whole summary, the log and the picture go to the
  // check's server, for runs that cannot wait for a DOM dump (real-time ones).
  var logged = [];
  var printErr = Module.printErr;
  Module.printErr = function (text) {
    printErr(text);
    logged.push("log: " + text);
  };
  var print = Module.print;
  Module.print = function (text) {
    print(text);
    if (/^digest: /.test(text)) {
      var r = new XMLHttpRequest();
      r.open("POST", "/report");
      // The canvas keeps its last frame (preserveDrawingBuffer): the picture goes along.
      r.send(Module.sudsPrinted.concat(logged).join("\n") + "\ncanvas: " + canvas().toDataURL("image/png"));
    }
  };
})();
