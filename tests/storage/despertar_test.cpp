#include "storage/TrabajadorSQL.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waking the worker ahead of work runs nothing and changes no order: work handed over after
// any number of early wakes, some of them while the worker already slept again and some while
// it was busy, runs once each and in the order handed over. Past a stop, a wake does nothing.
TEST(DespertarAlTrabajador, LasTareasCorrenUnaVezYEnOrdenTrasCualquierDespertar) {
    struct Caso {
        const char* nombre;
        int despertaresSeguidos;
        std::chrono::microseconds pausa; // between the wakes and the work: the worker may sleep
    };
    const Caso casos[] = {
        {"one wake, work at once", 1, 0us},
        {"several wakes in a row", 5, 0us},
        {"a wake, then the worker sleeps again", 1, 5ms},
        {"several wakes, each left to run out", 3, 2ms},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::mutex mutex;
        std::vector<int> corridas;
        std::promise<void> hechas;
        {
            TrabajadorSQL trabajador;
            for (int ronda = 0; ronda < 3; ++ronda) {
                for (int i = 0; i < caso.despertaresSeguidos; ++i) {
                    trabajador.despertar();
                    std::this_thread::sleep_for(caso.pausa);
                }
                for (int i = 0; i < 4; ++i) {
                    const int n = ronda * 4 + i;
                    trabajador.encolar([&, n](sqlite3*&) {
                        std::lock_guard lock(mutex);
                        corridas.push_back(n);
                        // Busy with this one while the next wake comes.
                        if (n % 4 == 1)
                            std::this_thread::sleep_for(1ms);
                        if (n == 11)
                            hechas.set_value();
                    });
                    if (i == 1)
                        trabajador.despertar();
                }
            }
            ASSERT_EQ(hechas.get_future().wait_for(10s), std::future_status::ready);
            trabajador.detener();
            trabajador.despertar();
        }
        const std::vector<int> esperadas = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        EXPECT_EQ(corridas, esperadas);
    }
}

} // namespace
