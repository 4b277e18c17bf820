// The eraser (E): a pencil that leaves the secondary colour (with the right
// button, the primary).
Tools.add(PencilTool.strokeTool('eraser', 'e', (how) => Brush.colour(
    how.which === 'secondary' ? 'primary' : 'secondary')));
