import QtQuick
import Vertilo

// The name older screens know the ordinary button skin by.
BotonesNormales {
}
