// The canvas's size, set only when it changes: each change empties the WebGL context and makes
// its drawing buffers again, a wait on the GPU process.
mergeInto(LibraryManager.library, {
  emscripten_set_canvas_element_size__deps: ['$findCanvasEventTarget'],
  emscripten_set_canvas_element_size__sig: 'iiii',
  emscripten_set_canvas_element_size: function (target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) {
      return -4;  // EMSCRIPTEN_RESULT_UNKNOWN_TARGET
    }
    // SDL sets 1 x 1 first to see whether CSS sizes the canvas. The page's always does, and
    // says so: the probe leaves it be (its answer, the CSS box, is the same either way).
    if (width === 1 && height === 1 && Module['htCanvasSizedByCss']) {
      return 0;
    }
    if (canvas.width !== width) {
      canvas.width = width;
    }
    if (canvas.height !== height) {
      canvas.height = height;
    }
    return 0;
  },
});
