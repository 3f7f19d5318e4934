// The initial password must not outlive its hashing anywhere in the process: not in the
// environment, not in a freed text of the settings reader, not in a parameter of the profile
// look-up. These tests search the process's own writable memory for it, in both the UTF-8 and
// the UTF-16 form a QString would leave.

#include "app/Ajustes.h"
#include "storage/ClaveUsuario.h"
#include "support/Espera.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A password the search can look for without holding it: its digits are kept masked, so the
// needle itself is no copy, and the plain text is only ever written into buffers that are wiped.
class ClaveBuscada {
public:
    static constexpr unsigned char kMascara = 0xA5;

    explicit ClaveBuscada(int numero) {
        for (int i = 3; i >= 0; --i) {
            digitos_[i] = static_cast<unsigned char>('0' + numero % 10) ^ kMascara;
            numero /= 10;
        }
    }
    // Writes the digits into `destino` (four bytes), for the one place that must receive them.
    void escribir(char* destino) const {
        for (int i = 0; i < 4; ++i)
            destino[i] = static_cast<char>(digitos_[i] ^ kMascara);
    }
    // Places in this process's writable memory that hold the digits as UTF-8 or as UTF-16.
    int apariciones() const;

private:
    bool enUtf8(const unsigned char* p) const {
        for (int i = 0; i < 4; ++i) {
            if ((p[i] ^ kMascara) != digitos_[i])
                return false;
        }
        return true;
    }
    bool enUtf16(const unsigned char* p) const {
        for (int i = 0; i < 4; ++i) {
            if ((p[2 * i] ^ kMascara) != digitos_[i] || p[2 * i + 1] != 0)
                return false;
        }
        return true;
    }

    std::array<unsigned char, 4> digitos_{};
};

int ClaveBuscada::apariciones() const {
    // The chunks are read into a mapping of their own that the search leaves out, and wiped
    // after each read, so the search finds nothing it brought along itself.
    constexpr size_t kTrozo = 1 << 20;
    constexpr size_t kSolape = 7;
    void* mapa =
        mmap(nullptr, kTrozo + kSolape, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapa == MAP_FAILED)
        return -1;
    auto* trozo = static_cast<unsigned char*>(mapa);
    const auto propioInicio = reinterpret_cast<uintptr_t>(mapa);
    const int memoria = open("/proc/self/mem", O_RDONLY);
    std::ifstream mapas("/proc/self/maps");
    int encontradas = 0;
    std::string linea;
    while (memoria >= 0 && std::getline(mapas, linea)) {
        uintptr_t inicio = 0;
        uintptr_t fin = 0;
        char permisos[5] = {};
        if (std::sscanf(linea.c_str(), "%lx-%lx %4s", &inicio, &fin, permisos) != 3)
            continue;
        // Writable memory is where copies are made; the sanitizer's shadow and reserved spaces
        // are terabytes of zeros.
        if (permisos[0] != 'r' || permisos[1] != 'w' || fin - inicio > (size_t(1) << 30) ||
            inicio == propioInicio)
            continue;
        for (uintptr_t desde = inicio; desde < fin; desde += kTrozo) {
            const size_t tamano = std::min<uintptr_t>(kTrozo + kSolape, fin - desde);
            const ssize_t leidos = pread(memoria, trozo, tamano, static_cast<off_t>(desde));
            if (leidos <= 0)
                break;
            const size_t n = static_cast<size_t>(leidos);
            // A match that starts in the overlap belongs to the next chunk.
            const size_t hasta = std::min(n, kTrozo);
            const unsigned char primero = digitos_[0] ^ kMascara;
            for (const unsigned char* p = trozo; p < trozo + hasta; ++p) {
                p = static_cast<const unsigned char*>(
                    std::memchr(p, primero, size_t(trozo + hasta - p)));
                if (!p)
                    break;
                const size_t i = size_t(p - trozo);
                if (i + 4 <= n && enUtf8(p))
                    ++encontradas;
                if (i + 8 <= n && enUtf16(p))
                    ++encontradas;
            }
            sodium_memzero(trozo, n);
        }
    }
    if (memoria >= 0)
        close(memoria);
    munmap(mapa, kTrozo + kSolape);
    return memoria >= 0 ? encontradas : -1;
}

// A password that appears nowhere in memory yet, so that every later find is a copy of ours.
::testing::AssertionResult elegirClave(std::optional<ClaveBuscada>& clave) {
    std::random_device azar;
    std::uniform_int_distribution<int> numeros(0, 9999);
    for (int intento = 0; intento < 20; ++intento) {
        clave.emplace(numeros(azar));
        const int antes = clave->apariciones();
        if (antes < 0)
            return ::testing::AssertionFailure() << "this process's memory cannot be read";
        if (antes == 0)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "every password drawn is in memory already";
}

class ClaveEnMemoria : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("guia"));
        QDir(dir.path()).mkpath(QStringLiteral("datos"));
        // Scripted sources that stay silent: the start needs no device.
        QFile guion(ruta("guion.txt"));
        ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
        guion.close();
        fixture::crearBaseDeDatos(rutaGuia(), fixture::guiaPequena());
        ASSERT_TRUE(elegirClave(clave));
    }
    void TearDown() override { unsetenv(kVariable); }

    QString ruta(const char* nombre) const {
        return QDir(dir.path()).filePath(QLatin1String(nombre));
    }
    QString rutaGuia() const {
        return QDir(ruta("guia")).filePath(QStringLiteral("bdEscalada.db"));
    }
    QString ini() const { return ruta("vertilo.ini"); }

    // Loads the settings as the app does and runs the first start until its profile is ready.
    void arrancar() {
        std::optional<ClaveEnClaro> delEntorno = Ajustes::tomarClaveDelEntorno();
        const CargaAjustes carga = Ajustes::cargar(
            {{QStringLiteral("carpeta_guia"), ruta("guia")},
             {QStringLiteral("carpeta_datos"), ruta("datos")},
             {QStringLiteral("fuente_posicion"), QStringLiteral("guion")},
             {QStringLiteral("fuente_sensores"), QStringLiteral("guion")},
             {QStringLiteral("guion"), ruta("guion.txt")}},
            QProcessEnvironment::systemEnvironment(), ini(), dir.path(), std::move(delEntorno));
        ASSERT_TRUE(carga.ajustes) << qPrintable(carga.error);
        Ajustes::instalar(*carga.ajustes);
        ASSERT_TRUE(fixture::arrancarHastaReady());
    }

    // The stored profile really got our password: otherwise the search would prove nothing.
    void comprobarHashGuardado() {
        const QStringList claves =
            fixture::consultar(QDir(ruta("datos")).filePath(QStringLiteral("bdUsuario.db")),
                               QStringLiteral("SELECT clave FROM usuarios"));
        ASSERT_EQ(claves.size(), 1);
        char digitos[4] = {};
        clave->escribir(digitos);
        const ClaveEnClaro enClaro(QByteArrayView(digitos, 4));
        sodium_memzero(digitos, sizeof digitos);
        const bool coincide = ClaveUsuario::coincide(claves.first(), enClaro);
        EXPECT_TRUE(coincide) << "the profile was not created with the configured password";
    }

    static constexpr const char* kVariable = "VERTILO_CLAVE_INICIAL";
    QTemporaryDir dir;
    std::optional<ClaveBuscada> clave;
};

TEST_F(ClaveEnMemoria, LaDelEntornoNoQuedaEnMemoriaTrasElPrimerArranque) {
    char valor[5] = {};
    clave->escribir(valor);
    ASSERT_EQ(setenv(kVariable, valor, 1), 0);
    sodium_memzero(valor, sizeof valor);
    // The search sees the environment's copy, so it can see others.
    ASSERT_GT(clave->apariciones(), 0);

    ASSERT_NO_FATAL_FAILURE(arrancar());
    EXPECT_EQ(std::getenv(kVariable), nullptr) << "the variable is still set after the start";
    EXPECT_EQ(clave->apariciones(), 0);
    comprobarHashGuardado();
}

TEST_F(ClaveEnMemoria, LaDelArchivoDeAjustesNoQuedaEnMemoriaTrasElPrimerArranque) {
    // Written with a plain system call from a wiped buffer: the test leaves no copy of its own.
    char linea[] = "clave_inicial=XXXX\n";
    clave->escribir(linea + 14);
    const int archivo = open(ini().toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(archivo, 0);
    const ssize_t escritos = write(archivo, linea, sizeof linea - 1);
    close(archivo);
    sodium_memzero(linea, sizeof linea);
    ASSERT_EQ(escritos, static_cast<ssize_t>(sizeof linea - 1));
    ASSERT_EQ(clave->apariciones(), 0);
    {
        // The search sees copies of the file's bytes and of their text, so it can see the
        // reader's.
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QByteArray bytes = f.readAll();
        const int enUtf8 = clave->apariciones();
        ASSERT_GT(enUtf8, 0);
        QString texto = QString::fromUtf8(bytes);
        ASSERT_GT(clave->apariciones(), enUtf8) << "the UTF-16 copy of a QString is not seen";
        sodium_memzero(texto.data(), static_cast<size_t>(texto.size()) * sizeof(QChar));
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    }
    ASSERT_EQ(clave->apariciones(), 0);

    ASSERT_NO_FATAL_FAILURE(arrancar());
    EXPECT_EQ(clave->apariciones(), 0);
    comprobarHashGuardado();
}

} // namespace
