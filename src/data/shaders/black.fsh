#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = vec4(0.0, 0.0, 0.0, texture2D(u_texture0, v_texCoord).a);
}
