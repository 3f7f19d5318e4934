#pragma once

#include "services/amf/AmfError.h"
#include "services/amf/AmfResult.h"
#include "services/amf/AmfValue.h"

#include <QByteArray>
#include <QString>

#include <new>

// Thrown inside the encoders only; the public entry points turn it into an AmfError.
struct AmfEncodeFailure {
    QString message;
};

// One level of nesting for as long as it lives; a value nested past `max` stops the encode, so a
// cycle or a hostile depth cannot exhaust the stack.
class AmfDepthGuard {
public:
    AmfDepthGuard(int& depth, int max) : depth_(depth) {
        if (depth_ >= max)
            throw AmfEncodeFailure{QStringLiteral("value nested deeper than %1 levels").arg(max)};
        ++depth_;
    }
    ~AmfDepthGuard() { --depth_; }
    AmfDepthGuard(const AmfDepthGuard&) = delete;
    AmfDepthGuard& operator=(const AmfDepthGuard&) = delete;

private:
    int& depth_;
};

// The public entry of either writer: the whole value, or why it could not be written.
template <typename Writer>
AmfResult<QByteArray> amfEncodeWhole(const AmfValue& value, int maxDepth) {
    try {
        QByteArray out;
        Writer writer(out, maxDepth);
        writer.writeValue(value);
        return out;
    } catch (const AmfEncodeFailure& failure) {
        return AmfError{failure.message, -1};
    } catch (const std::bad_alloc&) {
        return AmfError{QStringLiteral("out of memory while encoding"), -1};
    }
}
