#pragma once

class QCoreApplication;

// Qt's own texts in Bulgarian: the buttons of message boxes and input boxes, the print dialog,
// the file dialogs. The program speaks Bulgarian whatever the system's language, so Qt's
// Bulgarian translations ("qtbase_bg" from Qt's translations folder) are installed on `app`
// at start-up. Returns false, leaving Qt's English, when they are not there.
bool installQtBulgarian(QCoreApplication& app);
