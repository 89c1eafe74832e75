#pragma once

#include <QString>

// The end-user agreement shown before the installation, as rich text.
QString agreementText();
