; Placing and moving objects in their 64-bit positions.
