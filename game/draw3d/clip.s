; Clipping to the view and the near plane, Bezier steps.
