#pragma once

#include "platform/InstanceMessage.h"

// The receiver's side of one message.
class InstanceAnswer
{
public:
    virtual ~InstanceAnswer() = default;
    // Tells the sender that the message was taken, before it is acted on.
    virtual void Acknowledge() = 0;
};

// Hears the messages of later starts, on the GUI thread, one at a time. A
// message left unacknowledged when the call returns is refused: the sender
// stops waiting at once.
class InstanceMessageListener
{
public:
    virtual ~InstanceMessageListener() = default;
    virtual void InstanceMessageReceived(const InstanceMessage& message, InstanceAnswer& answer) = 0;
};

// The one running instance of the program for this user, and the way a later
// start reaches it. Every failure is absorbed: whoever finds no running
// instance behaves as the first.
class InstanceChannel
{
public:
    virtual ~InstanceChannel() = default;

    // Whether another process serves as the first instance: it holds the
    // role and listens.
    virtual bool IsAnotherRunning() = 0;

    // Hands the message to the running instance and waits for its
    // acknowledgement; false when none came in time.
    virtual bool Send(const InstanceMessage& message) = 0;

    // Takes the first instance's role and starts to listen; false when
    // another process holds it or nothing can listen.
    virtual bool Listen(InstanceMessageListener* listener) = 0;

    // Gives the role up: no message reaches the listener after this returns,
    // and a new start of the program becomes the first instance.
    virtual void Close() = 0;
};
