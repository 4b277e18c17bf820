// The editor's canvas on screen: the track at 1 x in #screen, shown at an
// integer zoom (1 x to 8 x, or the largest that fits), the frame scrolling
// to pan; over it the shape being dragged and a floating selection
// (#overlay), rows 0 to 19 dimmed, a pixel grid from 4 x, the selection's
// outline and the keyboard's cursor. Turns the pointer's place into a
// pixel.
const CanvasView = (() => {
  const element = (id) => document.getElementById(id);
  const frame = element('canvas-frame');
  const stage = frame.querySelector('.stage');
  const screen = element('screen');
  const overlay = element('overlay');
  const zoomSelect = element('zoom');
  const gridBox = element('grid');
  const grid = stage.querySelector('.grid');
  const selectionBox = stage.querySelector('.selection');
  const cursorBox = stage.querySelector('.cursor');
  let zoom = 1;
  let palette = null;

  // The colour of palette entry `index` as CSS.
  function cssColour(index) {
    const [r, g, b] = palette.subarray(3 * index, 3 * index + 3);
    return `rgb(${r}, ${g}, ${b})`;
  }

  function hexColour(index) {
    return '#' + [...palette.subarray(3 * index, 3 * index + 3)]
        .map((v) => v.toString(16).padStart(2, '0')).join('');
  }

  // The largest zoom at which the whole canvas fits the frame's column and
  // the window's height, with room for the status line below it.
  function fittingZoom() {
    const width = frame.parentElement.clientWidth - 2;
    const height = window.innerHeight - 60;
    return Math.max(1, Math.min(8, Math.floor(width / 320),
                                Math.floor(height / 200)));
  }

  // Shows the canvas at `wanted` ("fit" or 1 to 8); where `anchor` (a
  // pointer's clientX, clientY) is given, the pixel under it stays there.
  function setZoom(wanted, anchor = null) {
    const next = wanted === 'fit' ? fittingZoom()
        : Math.max(1, Math.min(8, Number(wanted)));
    zoomSelect.value = String(wanted === 'fit' ? 'fit' : next);
    const box = frame.getBoundingClientRect();
    const at = anchor ?? { clientX: box.left + frame.clientWidth / 2,
                           clientY: box.top + frame.clientHeight / 2 };
    const before = pixelAt(at.clientX, at.clientY, false);
    zoom = next;
    stage.style.width = `${320 * zoom}px`;
    stage.style.height = `${200 * zoom}px`;
    stage.style.setProperty('--zoom', `${zoom}px`);
    grid.hidden = !(gridBox.checked && zoom >= 4);
    frame.scrollLeft += (before.x - pixelAt(at.clientX, at.clientY,
                                            false).x) * zoom;
    frame.scrollTop += (before.y - pixelAt(at.clientX, at.clientY,
                                           false).y) * zoom;
  }

  function zoomBy(step, anchor = null) {
    setZoom(String(Math.max(1, Math.min(8, zoom + step))), anchor);
  }

  // The pixel under (clientX, clientY); whole pixels unless `whole` is
  // false. It may lie off the canvas.
  function pixelAt(clientX, clientY, whole = true) {
    const box = screen.getBoundingClientRect();
    const x = (clientX - box.left) / zoom;
    const y = (clientY - box.top) / zoom;
    return whole ? { x: Math.floor(x), y: Math.floor(y) } : { x, y };
  }

  // Puts the core's colours of `area` ({x, y, width, height}) on screen.
  function paint(area) {
    if (!area || area.width === 0) return;
    const pixels = Workshop.core.screenPart(area.x, area.y, area.width,
                                            area.height);
    screen.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(pixels.buffer), area.width,
                      area.height), area.x, area.y);
  }

  function paintAll() {
    paint({ x: 0, y: 0, width: 320, height: 200 });
  }

  function clearOverlay() {
    overlay.getContext('2d').clearRect(0, 0, 320, 200);
  }

  // Shows the spans of a shape (y, left, right in turn) in colour `index`.
  function showSpans(spans, index) {
    clearOverlay();
    const context = overlay.getContext('2d');
    context.fillStyle = cssColour(index);
    for (let i = 0; i < spans.length; i += 3) {
      context.fillRect(spans[i + 1], spans[i], spans[i + 2] - spans[i + 1] + 1,
                       1);
    }
  }

  // Shows `block` ({width, height, bytes}) with its top left at (x, y).
  function showBlock(block, x, y) {
    clearOverlay();
    const context = overlay.getContext('2d');
    const image = context.createImageData(block.width, block.height);
    block.bytes.forEach((index, i) => {
      image.data.set([...palette.subarray(3 * index, 3 * index + 3), 255],
                     4 * i);
    });
    context.putImageData(image, x, y);
  }

  // Outlines `area` (or nothing, for null) as the selection.
  function showSelection(area) {
    selectionBox.hidden = !area;
    if (!area) return;
    Object.assign(selectionBox.style, {
      left: `calc(${area.x} * var(--zoom))`,
      top: `calc(${area.y} * var(--zoom))`,
      width: `calc(${area.width} * var(--zoom))`,
      height: `calc(${area.height} * var(--zoom))` });
  }

  // Shows the keyboard's cursor at `point` as a pen of `size`, or hides it.
  function showCursor(point, size = 1) {
    cursorBox.hidden = !point;
    if (!point) return;
    const from = Math.floor(size / 2);
    Object.assign(cursorBox.style, {
      left: `calc(${point.x - from} * var(--zoom))`,
      top: `calc(${point.y - from} * var(--zoom))`,
      width: `calc(${size} * var(--zoom))`,
      height: `calc(${size} * var(--zoom))` });
    const box = { left: (point.x - from) * zoom, top: (point.y - from) * zoom };
    // The cursor stays in sight.
    if (box.left < frame.scrollLeft ||
        box.left + size * zoom > frame.scrollLeft + frame.clientWidth) {
      frame.scrollLeft = box.left - frame.clientWidth / 2;
    }
    if (box.top < frame.scrollTop ||
        box.top + size * zoom > frame.scrollTop + frame.clientHeight) {
      frame.scrollTop = box.top - frame.clientHeight / 2;
    }
  }

  function start() {
    palette = Workshop.core.paletteColours();
    zoomSelect.addEventListener('change', () => setZoom(zoomSelect.value));
    gridBox.addEventListener('change', () => setZoom(zoomSelect.value));
    window.addEventListener('resize', () => {
      if (zoomSelect.value === 'fit') setZoom('fit');
    });
    setZoom('fit');
  }

  return { start, setZoom, zoomBy, zoom: () => zoom, pixelAt, paint,
           paintAll, clearOverlay, showSpans, showBlock, showSelection,
           showCursor, cssColour, hexColour, frame, stage };
})();
