; 2-D drawing primitives: palette slots, span handlers, fillers, lines, polygons, markers.
