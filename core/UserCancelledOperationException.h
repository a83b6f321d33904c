#pragma once

// Raised by a long operation that the user stopped through its progress
// object. Deliberately not a std::exception: handlers that report errors by
// their text let it pass, and the code that offered the cancel catches it by
// name.
class UserCancelledOperationException
{
};
