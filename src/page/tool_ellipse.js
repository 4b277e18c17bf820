// The ellipse (O), in the rectangle dragged, its outline or filled.
Tools.add(ShapeTool.make('ellipse', 'o', 'ellipse'));
