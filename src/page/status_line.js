// The status line: the pixel under the pointer, the finger or the keyboard's
// cursor (its place, colour number and colour), and the tool in use.
const StatusLine = (() => {
  const line = document.getElementById('status-line');
  const names = { pencil: 'Pencil', eraser: 'Eraser', line: 'Line',
                  rectangle: 'Rectangle', ellipse: 'Ellipse', fill: 'Fill',
                  eyedropper: 'Eyedropper', selection: 'Selection' };
  let place = null;

  function show() {
    const tool = Tools.current() ? names[Tools.current().name] : '';
    const { picture } = Workshop;
    if (!picture || !picture.shown) {
      line.textContent = 'No track is open: open a file, or make a new ' +
          `track. Tool: ${tool}.`;
      return;
    }
    let where = 'Off the canvas';
    if (place) {
      const index = Workshop.core.colourAt(place.x, place.y);
      if (index >= 0) {
        where = `x ${place.x}, y ${place.y}: colour ${index}, ` +
            CanvasView.hexColour(index) +
            (place.y < 20 ? ' (above the track, not drawable)' : '');
      }
    }
    line.textContent = `${where}. Tool: ${tool}.`;
  }

  // The pixel now under the pointer, finger or cursor; null where none.
  function at(point) {
    place = point;
    show();
  }

  function start() {
    for (const event of ['tool', 'picture', 'drawn']) {
      Workshop.listen(event, show);
    }
    show();
  }

  return { start, at };
})();
