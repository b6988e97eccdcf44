; Fixed-point maths: projection, roots and lengths, rotation matrices, clipping, curves.
