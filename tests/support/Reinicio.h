#pragma once

// What a test leaves in the app's single instances is dropped before the next test starts, so a
// whole test program run in one process sees what each test sees in a process of its own. The
// app never starts over within a run; these are for the test support alone, and nothing under
// src includes this header.
namespace pruebas {

// Every instance below, in an order that lets each go while what it uses still exists; then the
// settings, the screen density and the browser go back to what a new process has. Called between
// tests by the test program's main.
void reiniciarTodo();

// A test program that links more than the core (the screens) adds the resets of what it links;
// they run first, before the core's instances go.
void alReiniciar(void (*reinicio)());

// One per single instance, defined next to it.
void reiniciarSQLlite();
void reiniciarRescateLibro();
void reiniciarSemaforo();
void reiniciarRealidadAumentada();
void reiniciarLocalizadorGPS();
void reiniciarBrujula();
void reiniciarAcelerometro();
void reiniciarSensorSources();
void reiniciarBusqueda();
void reiniciarGuia();
void reiniciarUsuario();
void reiniciarDAO();
void reiniciarMapaUtilidades();
void reiniciarDatosView();

// The screens' own, added by support/ReinicioVistas.cpp in the programs that link them.
void reiniciarFormularioBuscar();

} // namespace pruebas
