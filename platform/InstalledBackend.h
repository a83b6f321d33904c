#pragma once

#include <memory>
#include <mutex>

// The one backend of a platform service that the program has installed, or
// a Fallback made on first use when none is. Installing null goes back to
// the fallback.
template <class Interface, class Fallback>
class InstalledBackend
{
public:
    Interface& Get()
    {
        std::lock_guard lock(mutex);
        if (!current)
            current = std::make_shared<Fallback>();
        return *current;
    }

    void Install(std::shared_ptr<Interface> backend)
    {
        std::lock_guard lock(mutex);
        current = std::move(backend);
    }

private:
    std::mutex mutex;
    std::shared_ptr<Interface> current;
};
