// The line (L), drawn with the pen.
Tools.add(ShapeTool.make('line', 'l', 'line'));
