// The editor's pointer: a press, a move and a release on the canvas go to
// the tool in use (the left button with the primary colour, the right with
// the secondary); Alt and a press pick a colour; the middle button pans;
// Ctrl and the wheel zoom. On a
// touch screen one finger draws, two pan and zoom (a drawing begun by the
// first finger is given up). Keeps how long each move took to reach the
// canvas, for the benchmark.
const Editor = (() => {
  const frame = CanvasView.frame;
  const stage = CanvasView.stage;
  const touches = new Map();  // pointerId: {clientX, clientY}
  let gesture = null;  // {distance, zoom, x, y}
  let stroke = null;  // {pointerId, which, last}
  let panning = null;  // {pointerId, x, y}
  let strokeTimes = [];

  function ready() {
    const { picture } = Workshop;
    return picture !== null && picture.shown && !DrawingView.showing();
  }

  function how(which, event) {
    return { which, colour: Brush.colour(which),
             constrain: event.shiftKey || Brush.constrained() };
  }

  function middle() {
    const [a, b] = [...touches.values()];
    return { x: (a.clientX + b.clientX) / 2, y: (a.clientY + b.clientY) / 2,
             distance: Math.hypot(a.clientX - b.clientX,
                                  a.clientY - b.clientY) };
  }

  function startGesture() {
    if (stroke) {
      Tools.cancel();
      stroke = null;
    }
    const { x, y, distance } = middle();
    gesture = { distance: Math.max(distance, 1), zoom: CanvasView.zoom(), x,
                y };
  }

  function moveGesture() {
    const { x, y, distance } = middle();
    const wanted = Math.round(gesture.zoom * distance / gesture.distance);
    if (wanted !== CanvasView.zoom()) {
      CanvasView.setZoom(String(Math.max(1, Math.min(8, wanted))),
                         { clientX: x, clientY: y });
    }
    frame.scrollLeft -= x - gesture.x;
    frame.scrollTop -= y - gesture.y;
    gesture.x = x;
    gesture.y = y;
  }

  function press(event) {
    if (event.pointerType === 'touch') {
      touches.set(event.pointerId, event);
      if (touches.size >= 2) {
        if (touches.size === 2) startGesture();
        return;
      }
    }
    if (event.button === 1) {
      event.preventDefault();
      panning = { pointerId: event.pointerId, x: event.clientX,
                  y: event.clientY };
      stage.setPointerCapture(event.pointerId);
      return;
    }
    if (!ready() || stroke || (event.button !== 0 && event.button !== 2)) {
      return;
    }
    event.preventDefault();
    frame.focus({ preventScroll: true });
    stage.setPointerCapture(event.pointerId);
    const at = CanvasView.pixelAt(event.clientX, event.clientY);
    stroke = { pointerId: event.pointerId,
               which: event.button === 2 ? 'secondary' : 'primary',
               last: at };
    StatusLine.at(at);
    // Alt with any tool picks the colour, as in Aseprite.
    if (event.altKey) {
      Tools.get('eyedropper').press(at, how(stroke.which, event));
      stroke = null;
      return;
    }
    Tools.press(at, how(stroke.which, event));
  }

  // The pointer's moves that the tool draws along: where the browser has
  // them, the raw updates, which come at once instead of with the next
  // frame.
  function drawMove(event) {
    if (!stroke || event.pointerId !== stroke.pointerId || gesture) return;
    const moves = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    for (const each of moves.length > 0 ? moves : [event]) {
      const point = CanvasView.pixelAt(each.clientX, each.clientY);
      if (point.x === stroke.last.x && point.y === stroke.last.y) continue;
      stroke.last = point;
      Tools.move(point, how(stroke.which, event));
    }
    strokeTimes.push(performance.now() - event.timeStamp);
    if (strokeTimes.length > 10000) strokeTimes = strokeTimes.slice(-5000);
  }

  // Every other move: two fingers, the middle button, the status line.
  function move(event) {
    if (touches.has(event.pointerId)) touches.set(event.pointerId, event);
    if (gesture) {
      moveGesture();
      return;
    }
    if (panning && event.pointerId === panning.pointerId) {
      frame.scrollLeft -= event.clientX - panning.x;
      frame.scrollTop -= event.clientY - panning.y;
      panning.x = event.clientX;
      panning.y = event.clientY;
      return;
    }
    StatusLine.at(CanvasView.pixelAt(event.clientX, event.clientY));
  }

  function release(event) {
    touches.delete(event.pointerId);
    if (touches.size < 2) gesture = null;
    if (panning && event.pointerId === panning.pointerId) panning = null;
    if (!stroke || event.pointerId !== stroke.pointerId) return;
    const at = CanvasView.pixelAt(event.clientX, event.clientY);
    Tools.release(at, how(stroke.which, event));
    stroke = null;
  }

  function cancel(event) {
    touches.delete(event.pointerId);
    if (touches.size < 2) gesture = null;
    if (stroke && event.pointerId === stroke.pointerId) {
      Tools.cancel();
      stroke = null;
    }
  }

  function start() {
    stage.addEventListener('pointerdown', press);
    stage.addEventListener('onpointerrawupdate' in window
        ? 'pointerrawupdate' : 'pointermove', drawMove);
    stage.addEventListener('pointermove', move);
    stage.addEventListener('pointerup', release);
    stage.addEventListener('pointercancel', cancel);
    // A finger lifted leaves its pixel on the status line.
    stage.addEventListener('pointerleave', (event) => {
      if (!stroke && event.pointerType !== 'touch') StatusLine.at(null);
    });
    stage.addEventListener('contextmenu', (event) => event.preventDefault());
    frame.addEventListener('wheel', (event) => {
      if (!event.ctrlKey) return;
      event.preventDefault();
      CanvasView.zoomBy(event.deltaY < 0 ? 1 : -1, event);
    }, { passive: false });
    // A new track or file ends any drawing under way.
    Workshop.listen('picture', () => { stroke = null; });
  }

  // The times from each move's event to its pixels on the canvas, in ms,
  // since the last call.
  function takeStrokeTimes() {
    const times = strokeTimes;
    strokeTimes = [];
    return times;
  }

  return { start, ready, takeStrokeTimes };
})();
