// Undo and redo of the editor's steps, which the core keeps (a stroke, a
// shape, a fill, a move of a selection is one step each): the buttons, and
// what a step, an undo or a redo changes on screen.
const History = (() => {
  const undoButton = document.getElementById('undo');
  const redoButton = document.getElementById('redo');

  function update() {
    const { undo, redo } = Workshop.core.history();
    undoButton.disabled = !shown() || undo === 0;
    redoButton.disabled = !shown() || redo === 0;
  }

  function changed(area) {
    CanvasView.paint(area);
    if (area.width > 0) Workshop.tell('drawn', area);
    update();
  }

  // Ends the step the tool in use was making: what it changed becomes one
  // step to undo.
  function step() {
    if (Workshop.core.record()) {
      Workshop.tell('drawn', { x: 0, y: 0, width: 0, height: 0 });
    }
    update();
  }

  // Gives up what the tool in use changed since the last step.
  function revert() {
    changed(Workshop.core.revert());
  }

  // Undo and redo take the track as it is seen: a drag under way is given
  // up, floating pixels put down first.
  function shown() {
    return Workshop.picture !== null && Workshop.picture.shown;
  }

  function undo() {
    if (!shown()) return;
    Tools.cancel();
    Workshop.tell('settle');
    changed(Workshop.core.undo());
  }

  function redo() {
    if (!shown()) return;
    Tools.cancel();
    Workshop.tell('settle');
    changed(Workshop.core.redo());
  }

  function start() {
    undoButton.addEventListener('click', undo);
    redoButton.addEventListener('click', redo);
    Workshop.listen('picture', update);
  }

  return { start, step, revert, undo, redo, changed };
})();
