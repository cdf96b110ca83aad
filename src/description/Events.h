#pragma once
// Events bind to handler methods of a form: a call with the component that raised the event.

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* sender)>;
