; Random numbers and 64-bit arithmetic.
