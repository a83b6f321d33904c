#pragma once

#include "platform/InstanceChannel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The first instance's rules for what later starts send: a link with the
// program's identifier and some text is opened, a shell command shorter than
// the limit is run, and an activation brings the main window to the front.
// Each is acknowledged before it runs; an over-long command is dropped
// without an answer, other messages are answered and ignored.
class InstanceMessageReceiver : public InstanceMessageListener
{
public:
    static constexpr std::uint32_t kLinkIdentifier = 9812331;
    // In UTF-16 code units, up to the first zero unit.
    static constexpr std::size_t kMaxCommandLength = 520;

    struct Actions
    {
        // Empty while the application has no way to open links.
        std::function<void(const std::u16string&)> openUrl;
        std::function<void(const std::u16string&)> runCommand;
        std::function<void()> activate;
    };

    explicit InstanceMessageReceiver(Actions actions) : actions(std::move(actions)) {}

    void InstanceMessageReceived(const InstanceMessage& message, InstanceAnswer& answer) override;

private:
    Actions actions;
};
