// What the line, rectangle and ellipse share: dragged from a press to the
// release, shown on the overlay meanwhile, and put on the canvas only on
// release, as one step; a drag given up leaves nothing. Shift (or its
// button) makes squares and circles, and lines at 45 degrees.
const ShapeTool = (() => {
  function make(name, key, kind) {
    let from = null;
    let to = null;
    function end(at, how) {
      if (!how.constrain) return at;
      return Workshop.core.constrainedEnd(kind, from.x, from.y, at.x, at.y);
    }
    function spans() {
      return Workshop.core.shapeSpans(kind, from.x, from.y, to.x, to.y,
                                      Brush.pen(), Brush.filled());
    }
    return {
      name,
      key,
      press(at, how) {
        from = at;
        to = at;
        CanvasView.showSpans(spans(), how.colour);
      },
      move(at, how) {
        to = end(at, how);
        CanvasView.showSpans(spans(), how.colour);
      },
      release(at, how) {
        to = end(at, how);
        CanvasView.clearOverlay();
        History.changed(Workshop.core.drawShape(
            kind, from.x, from.y, to.x, to.y, Brush.pen(), Brush.filled(),
            how.colour));
        History.step();
      },
      cancel() {
        CanvasView.clearOverlay();
      },
    };
  }

  return { make };
})();
