; The maths tables that the code reaches by label, with the content after the code.

        include "sinetable.s"
