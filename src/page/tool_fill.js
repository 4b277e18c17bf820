// The flood fill (G): the pixels of the colour number pressed on, reached
// from it left, right, up and down, take the button's colour; one step.
Tools.add({
  name: 'fill',
  key: 'g',
  press(at, how) {
    History.changed(Workshop.core.fill(at.x, at.y, how.colour));
    History.step();
  },
});
