#include "document/VatGround.h"

#include "invoice/DocumentChoices.h"

VatGround VatGround::named(const QString& text) {
    VatGround ground;
    // The grounds' table says what each stands for; it holds no category for "no ground".
    ground.category = DocumentChoices::groundCategory(text);
    if (!ground.category.isEmpty())
        ground.legalText = text.trimmed();
    return ground;
}
