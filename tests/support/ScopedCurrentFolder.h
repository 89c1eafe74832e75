#pragma once

#include <QString>

// Makes `folder` the process's current folder until the end of the scope, then goes back to the
// folder that was current before, so that no later test depends on what an earlier one did.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const QString& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

    // Whether the folder could be entered.
    bool entered() const { return entered_; }

private:
    QString previous_;
    bool entered_;
};
