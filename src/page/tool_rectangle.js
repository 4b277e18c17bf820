// The rectangle (R), its outline or filled.
Tools.add(ShapeTool.make('rectangle', 'r', 'rectangle'));
