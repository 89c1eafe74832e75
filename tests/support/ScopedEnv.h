#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name), saved_(qgetenv(name)) {
        set(value);
    }
    ~ScopedEnv() { set(saved_.isNull() ? nullptr : saved_.constData()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // nullptr unsets the variable.
    void set(const char* value) {
        if (value)
            qputenv(name_, value);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray saved_;
};
