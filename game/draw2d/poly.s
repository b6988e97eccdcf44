; Even-odd polygon filler, Bezier outlines and span lists with XOR masks.
