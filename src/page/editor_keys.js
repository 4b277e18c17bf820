// The editor's keys: a letter for each tool (B E L R O G I M), X swaps the
// colours, + (or =) and - zoom, [ and ] size the pen, V shows the drawing
// an import came from, Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+C,
// Ctrl+X and Ctrl+V copy, cut and paste a selection, Delete clears it,
// Enter puts floating pixels down and Escape gives up. On the canvas the
// arrow keys move a cursor and Space is the button: held down, it draws
// with the tool as the arrows move the cursor, so no pointer is needed.
const EditorKeys = (() => {
  const frame = CanvasView.frame;
  let cursor = { x: 160, y: 110 };
  let spaceDown = false;
  const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1],
                   ArrowDown: [0, 1] };

  // Where keys are the field's own: text, numbers, lists, a dialog.
  function typing(target) {
    return target.closest('dialog') !== null || target.matches(
        'input:not([type="checkbox"]):not([type="radio"]):not([type="file"])' +
        ', select, textarea, [contenteditable]');
  }

  function how(event) {
    return { which: 'primary', colour: Brush.colour('primary'),
             constrain: event.shiftKey || Brush.constrained() };
  }

  function showCursor() {
    CanvasView.showCursor(cursor, Brush.pen());
    StatusLine.at(cursor);
  }

  const withControl = {
    z: (event) => (event.shiftKey ? History.redo() : History.undo()),
    y: () => History.redo(),
    c: () => SelectionTool.copy(),
    x: () => SelectionTool.cut(),
    v: () => SelectionTool.paste(),
  };

  const plain = {
    x: () => Brush.swap(),
    '+': () => CanvasView.zoomBy(1),
    '=': () => CanvasView.zoomBy(1),
    '-': () => CanvasView.zoomBy(-1),
    '[': () => Brush.changePen(-1),
    ']': () => Brush.changePen(1),
    v: () => DrawingView.toggle(),
    Enter: () => SelectionTool.commit(),
    Escape: () => (Tools.pressed() ? Tools.cancel() : SelectionTool.drop()),
    Delete: () => SelectionTool.remove(),
    Backspace: () => SelectionTool.remove(),
  };

  // Arrows and Space on the canvas; true where the key was theirs.
  function canvasKey(event) {
    if (event.key in arrows) {
      const [dx, dy] = arrows[event.key];
      cursor = { x: Math.max(0, Math.min(319, cursor.x + dx)),
                 y: Math.max(0, Math.min(199, cursor.y + dy)) };
      showCursor();
      if (spaceDown) Tools.move(cursor, how(event));
      return true;
    }
    if (event.key !== ' ') return false;
    if (!event.repeat && !spaceDown && Editor.ready()) {
      spaceDown = true;
      Tools.press(cursor, how(event));
    }
    return true;
  }

  function spaceUp(event) {
    if (event.key !== ' ' || !spaceDown) return;
    spaceDown = false;
    Tools.release(cursor, how(event));
  }

  function keyDown(event) {
    if (event.defaultPrevented || typing(event.target) || event.altKey) {
      return;
    }
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    let action = null;
    if (event.ctrlKey || event.metaKey) {
      action = withControl[key];
    } else if (document.activeElement === frame && canvasKey(event)) {
      event.preventDefault();
      return;
    } else if (['Enter', ' ', 'Delete', 'Backspace'].includes(key) &&
               event.target !== frame && event.target !== document.body) {
      // Those keys are the focused control's own.
      return;
    } else if (Tools.byKey(key)) {
      action = () => Tools.use(Tools.byKey(key).name);
    } else {
      action = plain[key];
    }
    if (!action) return;
    event.preventDefault();
    action(event);
  }

  function start() {
    document.addEventListener('keydown', keyDown);
    document.addEventListener('keyup', spaceUp);
    // The cursor shows for the keys, not for a press of the pointer.
    frame.addEventListener('focus', () => {
      if (frame.matches(':focus-visible')) showCursor();
    });
    frame.addEventListener('blur', () => {
      spaceUp({ key: ' ', shiftKey: false });
      CanvasView.showCursor(null);
      StatusLine.at(null);
    });
    Workshop.listen('brush', () => {
      if (document.activeElement === frame) showCursor();
    });
  }

  return { start };
})();
