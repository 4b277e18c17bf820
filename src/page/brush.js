// The colours and the pen the tools draw with, one service for them all:
// the primary colour (left button), the secondary (right button, and what
// the eraser leaves), the pen's size, whether shapes are filled, and
// whether they are constrained (the on-screen stand-in for Shift).
const Brush = (() => {
  const element = (id) => document.getElementById(id);
  const penSize = element('pen-size');
  const filled = element('filled');
  const constrain = element('constrain');
  const colours = { primary: 15, secondary: 0 };

  function colour(which) {
    return colours[which];
  }

  function setColour(which, index) {
    colours[which] = index;
    Workshop.tell('brush', {});
  }

  function swap() {
    [colours.primary, colours.secondary] = [colours.secondary,
                                            colours.primary];
    Workshop.tell('brush', {});
  }

  function pen() {
    return Number(penSize.value);
  }

  // A pen larger (by 1) or smaller (by -1), within 1 to 4.
  function changePen(by) {
    penSize.value = String(Math.min(4, Math.max(1, pen() + by)));
    Workshop.tell('brush', {});
  }

  function constrained() {
    return constrain.getAttribute('aria-pressed') === 'true';
  }

  function start() {
    penSize.addEventListener('change', () => Workshop.tell('brush', {}));
    filled.addEventListener('change', () => Workshop.tell('brush', {}));
    constrain.addEventListener('click', () => {
      constrain.setAttribute('aria-pressed', String(!constrained()));
    });
    element('swap-colours').addEventListener('click', swap);
  }

  return { start, colour, setColour, swap, pen, changePen,
           filled: () => filled.checked, constrained };
})();
