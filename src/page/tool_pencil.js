// The pencil (B): a stroke of the pen's square in the button's colour,
// pixel by pixel along the pointer's way, straight on the canvas. A stroke
// is one step.
const PencilTool = (() => {
  // A tool that strokes in `colourOf(how)`.
  function strokeTool(name, key, colourOf) {
    let last = null;
    function draw(to, how) {
      const from = last ?? to;
      History.changed(Workshop.core.drawShape(
          'line', from.x, from.y, to.x, to.y, Brush.pen(), false,
          colourOf(how)));
      last = to;
    }
    return {
      name,
      key,
      press(at, how) {
        last = null;
        draw(at, how);
      },
      move: draw,
      release() {
        last = null;
        History.step();
      },
      cancel() {
        last = null;
        History.revert();
      },
    };
  }

  Tools.add(strokeTool('pencil', 'b', (how) => how.colour));
  return { strokeTool };
})();
