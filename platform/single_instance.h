#pragma once

#include <QString>

namespace repquib {

// A process-wide named lock standing in for a named mutex: the first process that
// takes a name holds it until it ends, however it ends.
class SingleInstance {
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when another running process already holds the name.
    bool alreadyExists() const { return m_alreadyExists; }

private:
    int m_fd = -1;
    bool m_alreadyExists = false;
};

} // namespace repquib
