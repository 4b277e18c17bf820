// The rectangular selection (M): a drag selects; a drag inside the
// selection lifts its pixels (the secondary colour fills the hole) and
// moves them, floating on the overlay until the selection is put down (a
// press outside it, Enter, another tool, a save): the lift and the put-down
// are one step. Copy, cut, paste and delete act on it; what is copied stays
// on the page's clipboard while other tracks are opened, to paste there.
const SelectionTool = (() => {
  const core = () => Workshop.core;
  let selection = null;  // {x, y, width, height}
  let floating = null;  // {block: {width, height, bytes}, x, y, lifted}
  let clipboard = null;  // {x, y, width, height, bytes}
  let drag = null;  // {mode: 'select' | 'move', from, x, y}

  function areaOf(f) {
    return { x: f.x, y: f.y, width: f.block.width, height: f.block.height };
  }

  function inside(area, at) {
    return area !== null && at.x >= area.x && at.x < area.x + area.width &&
        at.y >= area.y && at.y < area.y + area.height;
  }

  function show() {
    if (floating) {
      CanvasView.showBlock(floating.block, floating.x, floating.y);
    } else {
      CanvasView.clearOverlay();
    }
    CanvasView.showSelection(floating ? areaOf(floating) : selection);
  }

  function fillArea(area) {
    History.changed(core().drawShape(
        'rectangle', area.x, area.y, area.x + area.width - 1,
        area.y + area.height - 1, 1, true, Brush.colour('secondary')));
  }

  // The selection's pixels, lifted off the canvas to float.
  function lift() {
    const block = core().copyArea(selection.x, selection.y, selection.width,
                                  selection.height);
    if (block.width === 0) return false;
    fillArea(block);
    floating = { block, x: block.x, y: block.y, lifted: true };
    return true;
  }

  // Puts the floating pixels down where they are, as one step.
  function commit() {
    if (!floating) return;
    const { block, x, y } = floating;
    History.changed(core().pasteArea(block.bytes, block.width, block.height,
                                     x, y));
    History.step();
    selection = areaOf(floating);
    floating = null;
    show();
  }

  function press(at) {
    drag = { mode: 'select', from: at };
    if (!floating && inside(selection, at)) lift();
    if (floating && inside(areaOf(floating), at)) {
      drag = { mode: 'move', from: at, x: floating.x, y: floating.y };
    } else {
      commit();
      selection = null;
    }
    show();
  }

  function move(at) {
    if (drag.mode === 'move') {
      floating.x = drag.x + at.x - drag.from.x;
      floating.y = drag.y + at.y - drag.from.y;
    } else {
      const clamp = (v, most) => Math.max(0, Math.min(most, v));
      const left = clamp(Math.min(at.x, drag.from.x), 319);
      const top = clamp(Math.min(at.y, drag.from.y), 199);
      const right = clamp(Math.max(at.x, drag.from.x), 319);
      const bottom = clamp(Math.max(at.y, drag.from.y), 199);
      selection = { x: left, y: top, width: right - left + 1,
                    height: bottom - top + 1 };
    }
    show();
  }

  function release(at) {
    if (drag.mode === 'select' && at.x === drag.from.x &&
        at.y === drag.from.y) {
      selection = null;  // a click alone selects nothing
    }
    drag = null;
    show();
  }

  function cancel() {
    if (drag && drag.mode === 'move') {
      floating.x = drag.x;
      floating.y = drag.y;
    }
    drag = null;
    show();
  }

  // Escape: a floating paste goes, lifted pixels go back; else the
  // selection goes.
  function drop() {
    if (floating) {
      if (floating.lifted) History.revert();
      selection = floating.lifted ? selection : null;
      floating = null;
    } else {
      selection = null;
    }
    show();
  }

  function copy() {
    if (floating) {
      clipboard = { ...areaOf(floating), bytes: floating.block.bytes };
    } else if (selection) {
      const block = core().copyArea(selection.x, selection.y,
                                    selection.width, selection.height);
      if (block.width > 0) clipboard = block;
    }
    return clipboard !== null;
  }

  // Delete: the selection's pixels take the secondary colour.
  function remove() {
    if (floating) {
      if (!floating.lifted) return drop();
      selection = areaOf(floating);
      floating = null;
    } else if (selection) {
      fillArea(selection);
    }
    History.step();
    show();
  }

  function cut() {
    if (copy()) remove();
  }

  function paste() {
    if (!clipboard || !Workshop.picture || !Workshop.picture.shown) return;
    commit();
    Tools.use('selection');
    floating = { block: clipboard, x: clipboard.x, y: clipboard.y,
                 lifted: false };
    show();
    // The keys go on to the canvas: arrows and Space move what was pasted,
    // Enter puts it down.
    CanvasView.frame.focus({ preventScroll: true });
  }

  function start() {
    Workshop.listen('picture', () => {
      selection = null;
      floating = null;
      drag = null;
      show();
    });
    Workshop.listen('settle', commit);
  }

  // Another tool takes over: the floating pixels go down, and the selection
  // goes.
  function leave() {
    commit();
    selection = null;
    show();
  }

  Tools.add({ name: 'selection', key: 'm', press, move, release, cancel,
              leave });
  return { start, commit, drop, copy, cut, paste, remove,
           selection: () => (floating ? areaOf(floating) : selection) };
})();
