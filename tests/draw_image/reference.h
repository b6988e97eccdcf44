// The comparison of a picture drawn through the real host with its reference BMP in
// tests/draw_image (draw_image.cpp); KESTRANE_WRITE_REFERENCE=DIR writes the references anew.
#pragma once
#include <string>
#include <vector>

#include "host_picture.h"

void CompareWithReference(const std::vector<picture::Rgb>& got, const std::string& name);
