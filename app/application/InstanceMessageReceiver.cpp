/*
 * Carries out one message from a later start, acknowledging it before acting.
 */
#include "app/application/InstanceMessageReceiver.h"

void InstanceMessageReceiver::InstanceMessageReceived(const InstanceMessage& message, InstanceAnswer& answer)
{
    switch (message.kind) {
    case InstanceMessage::Kind::CopyData:
        answer.Acknowledge();
        // A link is acknowledged even when it is then ignored for a wrong identifier, empty text
        // or no opener.
        if (message.identifier == kLinkIdentifier && !message.text.empty() && actions.openUrl)
            actions.openUrl(message.text);
        break;
    case InstanceMessage::Kind::Execute: {
        // The command ends at its first zero unit, or is the whole text when it has none; a
        // command of 520 units or more is dropped with no answer.
        std::u16string command = message.text.substr(0, message.text.find(u'\0'));
        if (command.size() >= kMaxCommandLength)
            return;
        answer.Acknowledge();
        actions.runCommand(command);
        break;
    }
    case InstanceMessage::Kind::Activate:
        answer.Acknowledge();
        actions.activate();
        break;
    }
}
