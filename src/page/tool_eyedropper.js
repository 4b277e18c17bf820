// The eyedropper (I): the colour under the pointer becomes the button's
// colour (left: primary, right: secondary), for as long as it is held.
(() => {
  function pick(at, how) {
    const index = Workshop.core.colourAt(at.x, at.y);
    if (index >= 0) Brush.setColour(how.which, index);
  }
  Tools.add({ name: 'eyedropper', key: 'i', press: pick, move: pick });
})();
