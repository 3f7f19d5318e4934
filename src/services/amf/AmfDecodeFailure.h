#pragma once

#include "services/amf/AmfDecodeContext.h"
#include "services/amf/AmfError.h"
#include "services/amf/AmfLimits.h"
#include "services/amf/AmfResult.h"
#include "services/amf/AmfValue.h"

#include <QByteArrayView>
#include <QString>

#include <new>

// Thrown inside the decoders only, so that every read can stop the decode at once; the public
// entry points catch it and hand back an AmfError.
struct AmfDecodeFailure {
    AmfError error;
};

// The public entry of either reader: exactly one value filling `data`, or why it is not one.
template <typename Reader>
AmfResult<AmfValue> amfDecodeWhole(QByteArrayView data, const AmfLimits& limits) {
    try {
        AmfDecodeContext context(data, limits);
        Reader reader(context);
        AmfValue value = reader.readValue();
        if (!context.bytes.atEnd())
            context.bytes.fail(
                QStringLiteral("%1 bytes left after the value").arg(context.bytes.remaining()));
        return value;
    } catch (const AmfDecodeFailure& failure) {
        return failure.error;
    } catch (const std::bad_alloc&) {
        return AmfError{QStringLiteral("out of memory while decoding"), -1};
    }
}
