// The palette panel: the game's 256 colours, 16 by 16, each a button that
// tells its number and colour on hover and focus. A click (or Enter) makes
// it the primary colour, a right-click (or Shift+Enter) the secondary; the
// arrow keys move between them, Home and End to the first and last, the
// panel one stop for Tab.
const PalettePanel = (() => {
  const element = (id) => document.getElementById(id);
  const grid = element('palette-grid');
  const info = element('swatch-info');
  const swatches = [];

  function describe(index) {
    return `Colour ${index}: ${CanvasView.hexColour(index)}`;
  }

  function showBrush() {
    for (const which of ['primary', 'secondary']) {
      const index = Brush.colour(which);
      element(`${which}-swatch`).style.background = CanvasView.cssColour(index);
      element(`${which}-text`).textContent = which === 'primary'
          ? `Left button: colour ${index}`
          : `Right button and eraser: colour ${index}`;
    }
    swatches.forEach((swatch, i) => {
      swatch.classList.toggle('primary', i === Brush.colour('primary'));
      swatch.classList.toggle('secondary', i === Brush.colour('secondary'));
    });
  }

  // Moves the focus by `step` swatches, staying in the grid.
  function focusBy(from, step) {
    const to = Math.max(0, Math.min(255, from + step));
    swatches[from].tabIndex = -1;
    swatches[to].tabIndex = 0;
    swatches[to].focus();
  }

  function swatchFor(index) {
    const swatch = document.createElement('button');
    swatch.type = 'button';
    swatch.className = 'swatch';
    swatch.tabIndex = index === 0 ? 0 : -1;
    swatch.style.background = CanvasView.cssColour(index);
    swatch.title = describe(index);
    swatch.setAttribute('aria-label', describe(index));
    swatch.dataset.index = String(index);
    const tell = () => { info.textContent = describe(index); };
    swatch.addEventListener('mouseenter', tell);
    swatch.addEventListener('focus', tell);
    swatch.addEventListener('click', () => Brush.setColour('primary', index));
    swatch.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      Brush.setColour('secondary', index);
    });
    swatch.addEventListener('keydown', (event) => {
      const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16,
                      ArrowDown: 16, Home: -index, End: 255 - index };
      if (event.key in steps) {
        event.preventDefault();
        focusBy(index, steps[event.key]);
      } else if (event.key === 'Enter' && event.shiftKey) {
        event.preventDefault();
        Brush.setColour('secondary', index);
      }
    });
    return swatch;
  }

  function start() {
    for (let index = 0; index < 256; index++) {
      swatches.push(swatchFor(index));
    }
    grid.replaceChildren(...swatches);
    Workshop.listen('brush', showBrush);
    showBrush();
  }

  return { start };
})();
