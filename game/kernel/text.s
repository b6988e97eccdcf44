; Text ids and lookup, value formatters, number formatting and line input.
