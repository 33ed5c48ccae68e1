#pragma once

#include <stdexcept>
#include <string>

// The errors the game's platform layer raises. A handler never catches them: they end the
// handler at the failing step and the error box shows their message.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
};

// A folder that cannot be entered.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// A file shorter than the header it must hold.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};

// A picture file whose content is not a picture we can read.
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

// The system ran out of something the game asked for (a timer, say).
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};
