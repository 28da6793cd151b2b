#include "screens/widgets/dot_image.h"

void DotImage::Selected() {
    if (engine::Image* i = image.Get()) {
        i->SetColor(engine::Color::White());
    }
}

void DotImage::UnSelected() {
    if (engine::Image* i = image.Get()) {
        i->SetColor(kUnselectedColor);
    }
}
